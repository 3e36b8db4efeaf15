#pragma once

// The five sequencer engines the main engine holds beside the Hexa engine, with their states.
#include "engine/sequencers/KovaQuilt2_AcidEngine.h"
#include "engine/sequencers/KovaQuilt2_DarkEngine.h"
#include "engine/sequencers/KovaQuilt2_EuclidEngine.h"
#include "engine/sequencers/KovaQuilt2_M5816Engine.h"
#include "engine/sequencers/KovaQuilt2_Step16Engine.h"
