/*
 * Registers the test health bar so that templates can name it.
 */
#include "FlowFixture.h"

ENGINE_REGISTER_COMPONENT(TestHealthBar);
