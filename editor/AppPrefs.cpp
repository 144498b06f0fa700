#include "editor/AppPrefs.h"

#include "editor/SettingsFiles.h"

AppPrefs::AppPrefs()
    : properties (openSettingsFile (PrefsFile::applicationName, PrefsFile::millisecondsBeforeSaving))
{
}

std::shared_ptr<AppPrefs> AppPrefs::get()
{
    struct Holder
    {
        juce::SpinLock lock;
        std::weak_ptr<AppPrefs> cache;
    };

    static Holder holder;
    const juce::SpinLock::ScopedLockType scoped (holder.lock);

    if (auto live = holder.cache.lock())
        return live;

    // Not make_shared: the instance gets a control block of its own, so its memory goes
    // back as soon as the last reference is dropped.
    std::shared_ptr<AppPrefs> created (new AppPrefs());
    holder.cache = created;
    return created;
}

std::shared_ptr<AppPrefs> getSharedPrefs()
{
    return AppPrefs::get();
}
