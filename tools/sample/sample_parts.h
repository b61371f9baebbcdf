// The parts of the sample data set, each adding its entries to the file. The
// main program adds them in this order, which fixes the file's bytes.
#pragma once

class TarnoDatWriter;

// The palette first, then every picture but the objects'.
void AddSamplePictures(TarnoDatWriter& dat);
// The object bitmap table: pickups, enemies, projectiles and effects.
void AddSampleObjects(TarnoDatWriter& dat);
void AddSampleSounds(TarnoDatWriter& dat);
void AddSampleMusic(TarnoDatWriter& dat);
void AddSampleLevels(TarnoDatWriter& dat);
void AddSampleTexts(TarnoDatWriter& dat);
