#pragma once
// The show around the series: sound set-up, intro before the first game, outro after the last.
void SoundSetUp();
void Intro();
void Outro();
