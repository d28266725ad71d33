#pragma once
// Tower1: the component on the tower template; it marks the object and does nothing.
#include "engine/object/Behaviour.h"

class Tower1 : public engine::Behaviour {};
