#pragma once

#include <vector>

#include "game_server.h"

// The twelve demo players a local server can be seeded with, so that a new player finds friends, likers,
// storages to steal from and a rank table: each with a built-up world saved as the game saves one.
class DemoPlayers {
public:
    static constexpr int kCount = 12;

    // The demo players in id order (ids 1-12 in a new database).
    static std::vector<GameServer::sDemoPlayer> Make();
    // Adds them to the server's database once; false when it already holds them.
    static bool Seed(GameServer& server);
};
