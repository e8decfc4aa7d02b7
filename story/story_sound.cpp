/*
 * Plays a cue by calling its stored member pointer on the shared SoundBgm.
 */
#include "story/story_sound.h"

namespace pawsprint::story {

void SoundCue::play() const {
  SoundBgm& sound = *SoundBgm::getInstance();
  if (plain) {
    (sound.*plain)();
  } else if (ofPack) {
    (sound.*ofPack)(pack);
  }
}

}  // namespace pawsprint::story
