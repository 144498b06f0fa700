/*
 * Builds the popup menu of factory and user presets and carries out the item chosen from it.
 * Opening the browser rescans the user presets, numbers the items by list position and takes a
 * matching list of file paths. The popup's callback later hands the result and that list back to
 * the panel. Building and handling have to agree on the id ranges, as the number is all that comes
 * back from the menu.
 */
#include "editor/panel/TopazPanel.h"

#include "editor/desktop/FolderOpener.h"
#include "editor/panel/CurrentPresetFile.h"
#include "editor/panel/PanelPopupMenu.h"
#include "engine/processor/TopazWrenProcessor.h"
#include "presets/FactoryPresets.h"
#include "presets/UserDataFolder.h"

namespace
{
    enum BrowserItem
    {
        // Ids below 1 are ignored by the result handler, so this placeholder can't load anything.
        noUserPresetsItem = -1,
        firstUserItem = 1001,
        saveAsItem = 5001,
        diceItem = 5002,
        presetsFolderItem = 5003
    };

    // Results from 1001 up to 4999 are read as user presets; the fixed actions start above that.
    constexpr int userItemLimit = 5000;

    void addFactorySection (juce::PopupMenu& menu, const PresetInfo& info)
    {
        const auto& categories = getPresetCategories();
        const auto& factory = getFactoryPresets();
        menu.addSectionHeader ("FACTORY");

        for (int k = 0; k < categories.size(); ++k)
        {
            juce::PopupMenu items;
            int count = 0;

            for (int index = 0; index < (int) factory.size(); ++index)
            {
                if (categories[k] != factory[(size_t) index].category)
                    continue;

                // Ids start at 1 because PopupMenu returns 0 for a dismissed menu: the preset at
                // index 0 gets id 1, and the handler subtracts 1 again.
                items.addItem (index + 1, factory[(size_t) index].name, true, index == info.factoryIndex);
                ++count;
            }

            if (count == 0)
                continue;

            // The Init presets sit right under the header.
            if (k == 0)
            {
                // Copying the items into the parent menu keeps their ids and ticks, so they are
                // handled like those in the sub-menus.
                for (juce::PopupMenu::MenuItemIterator it (items); it.next();)
                    menu.addItem (it.getItem());

                continue;
            }

            // The index test keeps a user preset from ticking the factory sub-menu of the same
            // category.
            const auto ticked = info.factoryIndex >= 0 && info.category == categories[k];
            menu.addSubMenu (categories[k] + "   (" + juce::String (count) + ")", items, true, juce::Image(), ticked);
        }
    }

    void addUserSection (juce::PopupMenu& menu, const juce::Array<PresetEntry>& users, const PresetInfo& info)
    {
        menu.addSectionHeader ("USER");

        if (users.isEmpty())
        {
            menu.addItem (noUserPresetsItem, "No user presets yet", false, false);
            return;
        }

        // Sub-menus in the order their categories first occur in the name-sorted list.
        juce::StringArray categories;

        for (const auto& entry : users)
            if (! categories.contains (entry.category))
                categories.add (entry.category);

        const auto currentFile = getStoredPresetFile (info.file);

        for (const auto& category : categories)
        {
            juce::PopupMenu items;
            bool anyTicked = false;

            for (int i = 0; i < users.size(); ++i)
            {
                const auto& entry = users.getReference (i);

                if (entry.category != category)
                    continue;

                // Without the first test, an entry whose path resolves to an empty File would be
                // ticked when the current sound has no file.
                const auto ticked = currentFile != juce::File() && getStoredPresetFile (entry.file) == currentFile;
                // The id follows the position in the whole user list, not in this sub-menu, so the
                // handler can find the file without knowing the category.
                items.addItem (firstUserItem + i, entry.name, true, ticked);
                anyTicked = anyTicked || ticked;
            }

            menu.addSubMenu (category, items, true, juce::Image(), anyTicked);
        }
    }
}

juce::PopupMenu TopazPanel::buildPresetBrowserMenu (juce::StringArray& userFiles)
{
    auto& presets = processor.presets;
    presets.rescanUserPresets();
    const auto info = presets.getCurrentPreset();

    juce::PopupMenu menu;
    addFactorySection (menu, info);
    addUserSection (menu, presets.userPresets, info);

    menu.addSeparator();
    menu.addItem (saveAsItem, "Save Preset As...");
    menu.addItem (diceItem, "Randomize (Dice)");
    menu.addItem (presetsFolderItem, "Open Presets Folder");

    userFiles.clear();

    // Same order as the item ids: the entry with id 1001 + i has its path at index i.
    for (const auto& entry : presets.userPresets)
        userFiles.add (entry.file);

    return menu;
}

void TopazPanel::showPresetBrowser()
{
    juce::StringArray userFiles;
    auto menu = buildPresetBrowserMenu (userFiles);

    // The callback keeps its own copy of the paths, so a rescan while the menu is open can't shift
    // the ids onto other files. The SafePointer covers a panel deleted before the answer comes.
    showPanelPopupMenu (*this, std::move (menu), presetBox, presetBox.getWidth(),
                        [safeThis = juce::Component::SafePointer<TopazPanel> (this), userFiles] (int result)
                        {
                            if (safeThis != nullptr)
                                safeThis->handlePresetBrowserResult (result, userFiles);
                        });
}

void TopazPanel::handlePresetBrowserResult (int result, const juce::StringArray& userFiles)
{
    // Comes before the test for a dismissed menu, so the box and the shield are reset even when
    // nothing was chosen.
    presetBox.hidePopup();
    releaseMenuShield();

    if (result <= 0)
        return;

    if (result < firstUserItem - 1)
    {
        processor.loadFactoryProgram (result - 1);
    }
    else if (result < userItemLimit)
    {
        const auto index = result - firstUserItem;

        // As unsigned, a negative index becomes a huge number, so one comparison checks both ends:
        // result 1000 gives index -1 and is ignored.
        if ((unsigned) index < (unsigned) userFiles.size())
        {
            const auto error = processor.presets.loadPresetFile (getStoredPresetFile (userFiles[index]));

            if (error.isNotEmpty())
                showMessage ("PRESET", error);
        }
    }
    else if (result == saveAsItem)
    {
        savePreset (true);
    }
    else if (result == diceItem)
    {
        rollDice (-1);
    }
    else if (result == presetsFolderItem)
    {
        FolderOpener::open (getUserDataFolder ("Presets"));
    }

    updatePresetName();
}
