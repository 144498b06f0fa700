#include "editor/panel/TopazPanel.h"

#include "editor/panel/RecordingFiles.h"
#include "engine/processor/TopazWrenProcessor.h"
#include "presets/UserDataFolder.h"

void TopazPanel::toggleRecording()
{
    if (! isStandalone())
        return;

    if (processor.recordingActive.load())
    {
        const auto file = processor.stopRecording();

        // A full disk or a lost file shows only when the finished file is read back.
        if (! recordingHoldsAllFrames (file, processor.recordedSampleCount.load()))
        {
            showMessage ("RECORD", describeIncompleteTake (file));
            return;
        }

        scope.showMessage ("Recording Saved", file.getFileName());
        return;
    }

    const auto folder = getUserDataFolder ("Recordings");
    const auto error = processor.startRecording (folder.getChildFile (makeRecordingFileName (juce::Time::getCurrentTime())));

    if (error.isNotEmpty())
    {
        showMessage ("RECORD", error);
        return;
    }

    // The recorder picks a numbered sibling when a take of that second exists.
    scope.showMessage ("Recording", "to " + processor.recordingFile.getFileName());
}
