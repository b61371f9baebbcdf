# The typing test in moxgl.
# shellcheck source=/dev/null
source "$here/typing/steps.sh"
