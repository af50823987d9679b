#pragma once
// The show around the series: sound set-up, intro before the first game, outro after the last.
void SoundSetUp();
void Intro();
void Outro();
// Holds the screen while the music of `handle` plays, in pauses of 300 ms;
// true when a key cut a pause short.
bool HoldForMusic(int handle);
