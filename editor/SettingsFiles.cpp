/*
 * Builds the path and the options of a settings file and opens it from both. The folder and suffix
 * constants feed the path and the options alike, so the two agree.
 */
#include "editor/SettingsFiles.h"

#include "product/ProductIdentity.h"

namespace
{
    const char* const makerFolder = ProductIdentity::company;
    const char* const settingsSuffix = ".settings";
}

juce::PropertiesFile::Options makeSettingsFileOptions (const juce::String& applicationName, int millisecondsBeforeSaving)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = settingsSuffix;
    options.folderName = makerFolder;
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = millisecondsBeforeSaving;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::File getSettingsFileLocation (const juce::String& applicationName)
{
    // The suffix brings its own dot: "Topaz Wren Preferences" becomes "Topaz Wren
    // Preferences.settings" in the company folder.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (makerFolder)
        .getChildFile (applicationName + settingsSuffix);
}

std::unique_ptr<juce::PropertiesFile> openSettingsFile (const juce::String& applicationName, int millisecondsBeforeSaving)
{
    // With an explicit file given, the folder fields of the options do not decide the location;
    // the remaining options still control format and saving.
    return std::make_unique<juce::PropertiesFile> (getSettingsFileLocation (applicationName),
                                                   makeSettingsFileOptions (applicationName, millisecondsBeforeSaving));
}
