/*
 * Lists, loads, saves, exports, imports and deletes preset files for the store. Loading and saving
 * set a new record for the current sound, then reset the baseline. Exporting writes the current
 * sound but leaves the record alone, while importing only adds files. Operations that alter the
 * user folder end with a rescan, so the list follows the disk. The public calls that return a
 * string use an empty one when there is nothing to report.
 */
#include "presets/FreedesktopTrash.h"
#include "presets/PresetFile.h"
#include "presets/PresetStore.h"
#include "presets/UserDataFolder.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    constexpr int maxListedPresets = 2000;
    constexpr int maxImportSuffix = 999;
    constexpr int maxTemporaryAttempts = 100;

    juce::File getUserPresetFolder()
    {
        return getUserDataFolder ("Presets");
    }

    juce::File findFreeTemporaryFile (const juce::File& folder)
    {
        for (int attempt = 0; attempt < maxTemporaryAttempts; ++attempt)
        {
            // The name ends in .tmp, so a leftover doesn't match the "*.twpreset" pattern of
            // rescanUserPresets.
            const auto name = ".twpreset-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()) + ".tmp";
            const auto candidate = getDirectChild (folder, name);

            if (candidate != juce::File() && ! candidate.exists())
                return candidate;
        }

        return {};
    }

    // Writes the document beside target first, then moves it over target. The temporary
    // file's name never comes from target's name, so it stays in target's folder.
    bool writeDocument (const juce::XmlElement& xml, const juce::File& target)
    {
        if (! target.getFullPathName().startsWithChar ('/'))
            return false;

        const auto temporary = findFreeTemporaryFile (target.getParentDirectory());

        if (temporary == juce::File())
            return false;

        // Deletes the temporary file when it goes out of scope, so the early returns below leave
        // nothing behind and target keeps its old content.
        juce::TemporaryFile writer (target, temporary);

        {
            // The inner scope closes the stream before the file is moved.
            juce::FileOutputStream out (writer.getFile());

            if (! out.openedOk())
                return false;

            xml.writeTo (out, getPresetTextFormat());
            // The stream buffers its output, so the status is read only after this flush; a full
            // disk may not show before it.
            out.flush();

            if (out.getStatus().failed())
                return false;
        }

        return writer.overwriteTargetFileWithTemporary();
    }

    // exists is kept apart from failed because writeImportedCopy tries the next number for the
    // first and gives up on the second.
    enum class CreateResult
    {
        created,
        exists,
        failed
    };

    // Creates target holding data; never opens a file that is already there.
    CreateResult createNewFile (const juce::File& target, const juce::MemoryBlock& data)
    {
        const auto& path = target.getFullPathName();
        // O_EXCL makes the check and the creation one step: if the file has appeared since the
        // caller looked, open fails with EEXIST and that file isn't touched.
        const auto fd = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);

        if (fd < 0)
            return errno == EEXIST ? CreateResult::exists : CreateResult::failed;

        const auto* bytes = static_cast<const char*> (data.getData());
        auto remaining = data.getSize();
        bool ok = true;

        // write may take only part of the data: of 1000 bytes it might accept 600, and the next
        // pass sends the other 400. EINTR means nothing was written, so the call is repeated. A
        // result of 0 counts as failure, or the loop could spin for ever.
        while (ok && remaining > 0)
        {
            const auto written = ::write (fd, bytes, remaining);

            if (written < 0 && errno == EINTR)
                continue;

            ok = written > 0;

            if (ok)
            {
                bytes += written;
                remaining -= (size_t) written;
            }
        }

        ok = ok && ::fsync (fd) == 0;
        // close stands first so that the descriptor is released even when ok is already false.
        ok = (::close (fd) == 0) && ok;

        // Only a file created by this call can get here, so removing the partial copy can't delete
        // an older preset.
        if (! ok)
            ::unlink (path.toRawUTF8());

        return ok ? CreateResult::created : CreateResult::failed;
    }

    // "Name", then "Name 2" ... "Name 999", the base cut so that the number always fits.
    juce::String getImportCandidateName (const juce::String& baseName, int number)
    {
        if (number == 1)
            return baseName;

        // For number 12 the suffix has 3 characters, so the base is cut to maxNameLength - 3.
        // trimEnd drops a space left at the cut, which would otherwise double up with the suffix's
        // own.
        const auto suffix = " " + juce::String (number);
        return baseName.substring (0, PresetFileLimits::maxNameLength - suffix.length()).trimEnd() + suffix;
    }

    // Writes the file's bytes under the first free name; an existing preset is never replaced.
    bool writeImportedCopy (const juce::String& baseName, const juce::MemoryBlock& data)
    {
        for (int number = 1; number <= maxImportSuffix; ++number)
        {
            const auto target = getUserPresetFile (getImportCandidateName (baseName, number));

            if (target == juce::File())
                return false;

            if (target.exists())
                continue;

            const auto result = createNewFile (target, data);

            if (result != CreateResult::exists)
                return result == CreateResult::created;
        }

        return false;
    }

    // The file's base name stands in both when the document has no name attribute and when its
    // name is empty after sanitising.
    PresetEntry makePresetEntry (const juce::XmlElement& root, const juce::File& file)
    {
        const auto baseName = file.getFileNameWithoutExtension();
        PresetEntry entry;
        entry.name = sanitisePresetName (root.hasAttribute ("name") ? root.getStringAttribute ("name") : baseName);

        if (entry.name.isEmpty())
            entry.name = baseName;

        entry.category = getValidCategory (root.hasAttribute ("category") ? root.getStringAttribute ("category")
                                                                           : juce::String ("User"));
        entry.author = root.getStringAttribute ("author");
        entry.file = file.getFullPathName();
        return entry;
    }

    // A stored path that is not absolute names no file of ours.
    juce::File getStoredFile (const juce::String& path)
    {
        return path.startsWithChar ('/') ? juce::File (path) : juce::File();
    }
}

void PresetStore::rescanUserPresets()
{
    juce::Array<PresetEntry> list;

    for (const auto& item : juce::RangedDirectoryIterator (getUserPresetFolder(), false, "*.twpreset", juce::File::findFiles))
    {
        const auto file = item.getFile();
        const auto size = file.getSize();

        if (size == 0 || size > PresetFileLimits::maxFileBytes)
            continue;

        const auto xml = readPresetXmlFile (file);

        // Only the root tag is checked, so a listed file can still be turned down by
        // parsePresetXml when it is loaded.
        if (xml == nullptr || xml->getTagName() != "TopazWrenPreset")
            continue;

        list.add (makePresetEntry (*xml, file));

        // The cap counts accepted files and applies before sorting, so it keeps the first ones
        // found, not the first by name.
        if (list.size() >= maxListedPresets)
            break;
    }

    std::sort (list.begin(), list.end(), [] (const PresetEntry& a, const PresetEntry& b)
    {
        // Natural order compares digits as numbers, so "Pad 2" comes before "Pad 10".
        return a.name.compareNatural (b.name) < 0;
    });

    userPresets = list;
}

juce::String PresetStore::loadPresetFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return "The preset file could not be found.";

    if (file.getSize() > PresetFileLimits::maxFileBytes)
        return "That file is too large to be a preset.";

    const auto xml = readPresetXmlFile (file);

    if (xml == nullptr)
        return "The preset file is damaged or unreadable.";

    ParsedPreset parsed;
    const auto error = parsePresetXml (*xml, apvts, parsed);

    if (error.isNotEmpty())
        return error;

    // The checks are all done by now: a file that fails one adds no undo entry and leaves the
    // current sound alone.
    pushUndoSnapshot();
    applyPresetValues (parsed.values, true);

    PresetInfo record;
    record.name = parsed.name.isNotEmpty() ? parsed.name : sanitisePresetName (file.getFileNameWithoutExtension());
    record.category = parsed.category;
    record.author = parsed.author;
    record.factoryIndex = -1;
    // Only a file under the user folder is remembered, since deleteCurrentUserPreset acts on this
    // path; a preset opened from elsewhere gets an empty one.
    record.file = file.isAChildOf (getUserPresetFolder()) ? file.getFullPathName() : juce::String();

    setCurrentPreset (record);
    resetBaseline();
    return {};
}

juce::String PresetStore::saveUserPreset (const juce::String& name, const juce::String& category,
                                          const juce::String& author, bool overwrite, juce::File& outFile)
{
    const auto cleanName = sanitisePresetName (name);

    if (cleanName.isEmpty())
        return "Please enter a preset name.";

    const auto target = getUserPresetFile (cleanName);

    // A bare word rather than a sentence, so a caller can tell this case from the errors; calling
    // again with overwrite set to true passes this test.
    if (target.existsAsFile() && ! overwrite)
        return "exists";

    const auto xml = createPresetXml (cleanName, category, author.substring (0, PresetFileLimits::maxAuthorLength));

    if (target == juce::File() || ! writeDocument (*xml, target))
    {
        const auto folder = target == juce::File() ? getUserPresetFolder() : target.getParentDirectory();
        return "Could not write to " + folder.getFullPathName() + ". Check the folder is not read-only.";
    }

    outFile = target;

    PresetInfo record;
    record.name = cleanName;
    record.category = category;
    record.author = author;
    record.file = target.getFullPathName();
    record.factoryIndex = -1;

    setCurrentPreset (record);
    resetBaseline();
    rescanUserPresets();
    return {};
}

juce::String PresetStore::exportCurrentSound (const juce::File& file)
{
    const auto info = getCurrentPreset();
    // A sound in the "Init" category is exported as "User".
    const auto category = info.category == "Init" ? juce::String ("User") : info.category;
    const auto xml = createPresetXml (info.name, category, info.author);

    if (! writeDocument (*xml, file))
        return "Could not write " + file.getFullPathName();

    return {};
}

juce::String PresetStore::importPresetFiles (const juce::Array<juce::File>& files, int& imported)
{
    imported = 0;
    juce::StringArray skipped;

    for (const auto& file : files)
    {
        juce::MemoryBlock data;
        std::unique_ptr<juce::XmlElement> xml;
        ParsedPreset parsed;

        // data keeps the file's original bytes. The parse only checks them and finds a name; the
        // copy is written from data, not from the parsed document.
        if (file.getSize() <= PresetFileLimits::maxFileBytes && readPresetFileData (file, data))
            xml = parsePresetFileData (data);

        if (xml == nullptr || parsePresetXml (*xml, apvts, parsed).isNotEmpty())
        {
            skipped.add (file.getFileName());
            continue;
        }

        auto baseName = parsed.name;

        if (baseName.isEmpty())
            baseName = sanitisePresetName (file.getFileNameWithoutExtension());

        if (baseName.isEmpty())
            baseName = "Imported";

        if (writeImportedCopy (baseName, data))
            ++imported;
        else
            skipped.add (file.getFileName());
    }

    rescanUserPresets();

    if (skipped.isEmpty())
        return {};

    return "Skipped (not valid presets): " + skipped.joinIntoString (", ");
}

juce::String PresetStore::deleteCurrentUserPreset()
{
    auto info = getCurrentPreset();
    const auto file = getStoredFile (info.file);

    if (file == juce::File() || ! file.existsAsFile())
        return "The current sound is not a saved user preset.";

    if (! file.isAChildOf (getUserPresetFolder()))
        return "Only presets in the user folder can be deleted.";

    if (FreedesktopTrash::moveToTrash (file) == juce::File())
        return "Could not move " + file.getFileName() + " to the trash, so it was left in place.";

    // The sound stays loaded without a file. Clearing the path makes a second delete stop at the
    // first test, and forcedModified is set because moving the file changes no parameter value.
    info.file = {};
    info.forcedModified = true;
    setCurrentPreset (info);
    rescanUserPresets();
    return {};
}
