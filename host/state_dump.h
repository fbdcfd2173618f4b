#pragma once

#include <string>

// Writes what the game holds at the end of a run as JSON: the player record by field name, the towers
// placed on bases, the running scene, the counts of the battle on screen and the boss fight, the formation
// slots, the tower objects on the field and the red dots.
class StateDump {
public:
    // False with a one-line reason in `error` when the file cannot be written.
    static bool Write(const std::string& path, std::string& error);
    // Starts recording the boss states and skill-object kinds seen during the run, and the red dots.
    static void Watch();
    // The JSON text.
    static std::string Text();
};
