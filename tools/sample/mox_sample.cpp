// Writes the project's own sample data set, "MOXSAMPLE.DAT": every picture,
// sound, module, text and level is drawn or composed here, from fixed seeds,
// so that the file's bytes are the same on every build.
#include <cstdio>

#include "resources/tz_datwriter.h"
#include "sample_parts.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mox_sample OUTPUT.DAT\n");
    return 2;
  }
  TarnoDatWriter dat;
  AddSamplePictures(dat);
  AddSampleObjects(dat);
  AddSampleSounds(dat);
  AddSampleMusic(dat);
  AddSampleLevels(dat);
  AddSampleTexts(dat);
  return dat.SaveToFile(argv[1]) ? 0 : 1;
}
