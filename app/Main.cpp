/*
 * Expands to the program's entry point, which creates and runs TopazStandaloneApp.
 */
#include "app/TopazStandaloneApp.h"

START_JUCE_APPLICATION (TopazStandaloneApp)
