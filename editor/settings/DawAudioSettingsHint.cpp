/*
 * Turns a plug-in host into a one-line path to its audio settings by asking JUCE's host checks in
 * turn, with a generic sentence when none matches.
 */
#include "editor/settings/DawAudioSettingsHint.h"

juce::String getDawAudioSettingsHint (juce::PluginHostType::HostType host)
{
    // The constructor detects the running host; overwriting the type makes the checks below answer
    // for the requested one.
    juce::PluginHostType detected;
    detected.type = host;

    if (detected.isAbletonLive())   return "Ableton Live: Options > Preferences > Audio";
    if (detected.isLogic())         return "Logic Pro: Settings > Audio > Devices";
    if (detected.isBitwigStudio())  return "Bitwig Studio: Settings > Audio";
    if (detected.isFruityLoops())   return "FL Studio: Options > Audio settings";
    if (detected.isReaper())        return "REAPER: Options > Preferences > Audio > Device";
    if (detected.isCubase() || detected.isNuendo())
        return "Cubase / Nuendo: Studio > Studio Setup > Audio System";
    if (detected.isStudioOne())     return "Studio One: Studio One > Options > Audio Setup";

    return "Open your DAW's audio / device preferences";
}

juce::String getDawAudioSettingsHint()
{
    return getDawAudioSettingsHint (juce::PluginHostType().type);
}
