#pragma once

#include <string>

#include "synth.h"

// How each sound of the content is drawn, by sound id: a coin's chime, a tower's shot, a button's click, a
// looping tune for the music. An id without a recipe gets a music loop (type 1) or a short beep of its own
// pitch (other types), so every id the content names has a file.
class SoundRecipes {
public:
    // Draws the sound of this id and type into `synth`.
    static void Draw(const std::string& id, int type, Synth& synth);
};
