// The episodes' end texts, so that a finale asked for by a sample level has
// its text.
#include "resources/tz_datwriter.h"
#include "sample_parts.h"

void AddSampleTexts(TarnoDatWriter& dat) {
  dat.Add("EndEpisode1Text", "The depot is quiet again.\r\nThe road north lies open.\r\n");
  dat.Add("EndEpisode2Text", "The yard burns behind you.\r\nOne more gate to go.\r\n");
  dat.Add("EndEpisode3Text", "It is over.\r\nThank you for playing Mox.\r\n");
}
