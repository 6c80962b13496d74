/*
 * An application with no scene registered must get through two frames.
 */
#include <gtest/gtest.h>
#include "core/Application.h"
TEST(Smoke, Builds) { mt::Application app; app.RunFrames(2); SUCCEED(); }
