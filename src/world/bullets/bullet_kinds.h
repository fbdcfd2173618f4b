#pragma once

// Every bullet kind, for the factory and for tests.
#include "world/bullets/bullet_animal.h"
#include "world/bullets/bullet_fire_ball.h"
#include "world/bullets/bullet_follow.h"
#include "world/bullets/bullet_general.h"
#include "world/bullets/bullet_pass.h"
#include "world/bullets/bullet_split.h"
