#pragma once

#include "editor/look/TopazLookAndFeel.h"
#include "support/MessageThreadSupport.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// Helpers for editor tests: finding components, reading pixels, and mouse and key input
// delivered through the window's peer, as the windowing system would.
namespace EditorTest
{
    //==============================================================================
    // The event clock, shared by the whole process so times never run backwards between
    // tests: +50 ms per event, +1000 ms before each separate click. JUCE counts a click as
    // part of a triple-click up to 800 ms after the first, so a shorter gap would turn a
    // click followed by a double-click into a triple-click.
    inline juce::int64& eventClock()
    {
        static juce::int64 clock = juce::Time::currentTimeMillis();
        return clock;
    }

    inline juce::int64 nextEventTime()            { return eventClock() += 50; }
    inline void startSeparateClick()              { eventClock() += 1000; }

    //==============================================================================
    // Finds the first descendant (depth first, in child order) of type T whose name or
    // component id is the given text; null when there is none.
    template <typename T>
    T* find (juce::Component& root, const juce::String& name)
    {
        for (auto* child : root.getChildren())
        {
            if (auto* match = dynamic_cast<T*> (child))
                if (child->getName() == name || child->getComponentID() == name)
                    return match;

            if (auto* inner = find<T> (*child, name))
                return inner;
        }

        return nullptr;
    }

    // Every descendant of type T, depth first in child order.
    template <typename T>
    std::vector<T*> findAll (juce::Component& root)
    {
        std::vector<T*> found;

        for (auto* child : root.getChildren())
        {
            if (auto* match = dynamic_cast<T*> (child))
                found.push_back (match);

            const auto inner = findAll<T> (*child);
            found.insert (found.end(), inner.begin(), inner.end());
        }

        return found;
    }

    // The child's bounds in the ancestor's coordinates (transforms included).
    inline juce::Rectangle<int> boundsIn (const juce::Component& ancestor, const juce::Component& child)
    {
        return ancestor.getLocalArea (&child, child.getLocalBounds());
    }

    //==============================================================================
    // Where failed pixel checks leave their images: TOPAZ_TEST_ARTIFACTS (ctest sets it to
    // the folder of LastTest.log), else the build's own Testing/Temporary.
    inline juce::File artifactFolder()
    {
        const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("TOPAZ_TEST_ARTIFACTS", {});

       #ifdef TOPAZ_DEFAULT_ARTIFACTS
        const juce::String fallback { TOPAZ_DEFAULT_ARTIFACTS };
       #else
        const juce::String fallback { juce::File::getCurrentWorkingDirectory().getFullPathName() };
       #endif

        return juce::File (fromEnvironment.isNotEmpty() ? fromEnvironment : fallback);
    }

    inline juce::String currentTestName()
    {
        if (const auto* info = testing::UnitTest::GetInstance()->current_test_info())
            return juce::String (info->test_suite_name()) + "." + info->name();

        return "NoTest";
    }

    // Writes <Suite.Test>-<label>.png to the artifact folder and returns the file.
    inline juce::File saveArtifact (const juce::Image& image, const juce::String& label)
    {
        const auto name = juce::File::createLegalFileName (currentTestName() + "-" + label).replaceCharacter (' ', '_');
        auto folder = artifactFolder();
        folder.createDirectory();
        auto file = folder.getChildFile (name + ".png");
        file.deleteFile();

        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;

        if (! out.openedOk() || ! png.writeImageToStream (image, out))
            ADD_FAILURE() << "Could not write " << file.getFullPathName();

        return file;
    }

    //==============================================================================
    // The component as it paints, at the given scale (the image is scale times larger).
    inline juce::Image render (juce::Component& component, float scale = 1.0f)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
    }

    inline juce::Colour pixel (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y);
    }

    inline bool coloursNear (juce::Colour a, juce::Colour b, int tolerance)
    {
        return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
            && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
            && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
            && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
    }

    // Fails when any channel of the pixel differs by more than tolerance; the image then
    // goes to the artifact folder under the label.
    inline void expectColourNear (const juce::Image& image, int x, int y, juce::Colour expected,
                                  const juce::String& label, int tolerance = 8)
    {
        const auto actual = pixel (image, x, y);

        if (! coloursNear (actual, expected, tolerance))
        {
            const auto file = saveArtifact (image, label);
            ADD_FAILURE() << label << ": pixel (" << x << ", " << y << ") is " << actual.toDisplayString (true)
                          << ", expected " << expected.toDisplayString (true) << " within " << tolerance
                          << "; image: " << file.getFullPathName();
        }
    }

    inline bool sameImage (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;

        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (da.getPixelColour (x, y) != db.getPixelColour (x, y))
                    return false;

        return true;
    }

    // Fails when the images differ anywhere; both go to the artifact folder.
    inline void expectSameImage (const juce::Image& a, const juce::Image& b, const juce::String& label)
    {
        if (! sameImage (a, b))
        {
            saveArtifact (a, label + "-first");
            const auto file = saveArtifact (b, label + "-second");
            ADD_FAILURE() << label << ": the images differ; see " << file.getParentDirectory().getFullPathName();
        }
    }

    //==============================================================================
    // A processor as a host makes it (prepared; VST3-typed unless asked otherwise), and
    // optionally its editor, deleted before the processor. mount() puts any component on
    // the desktop with the product's look-and-feel; the input calls then deliver events
    // through that component's peer, with times from the event clock.
    class EditorHarness
    {
    public:
        enum class Editor { open, none };

        explicit EditorHarness (Editor editorChoice = Editor::open,
                                juce::AudioProcessor::WrapperType wrapper = juce::AudioProcessor::wrapperType_VST3)
            : wrapperSetter (wrapper)
        {
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

            if (editorChoice == Editor::open)
                editor.reset (audio.processor->createEditorIfNeeded());
        }

        ~EditorHarness()
        {
            for (auto& component : mounted)
            {
                if (component != nullptr)
                {
                    component->removeFromDesktop();
                    component->setLookAndFeel (nullptr);
                }
            }

            // As a wrapper does before it deletes the editor.
            if (editor != nullptr)
                audio.processor->editorBeingDeleted (editor.get());

            editor.reset();
        }

        TopazWrenProcessor& processor()             { return *audio.processor; }

        // Hosts the component in a window of its own at the desktop's top-left corner.
        void mount (juce::Component& component, int width, int height)
        {
            parkRealPointer();
            component.setLookAndFeel (&lookAndFeel);
            component.setBounds (0, 0, width, height);
            component.addToDesktop (0);
            component.setVisible (true);
            mounted.emplace_back (&component);
        }

        // Mounts the editor at its own size.
        juce::AudioProcessorEditor& mountEditor()
        {
            jassert (editor != nullptr);
            mount (*editor, editor->getWidth(), editor->getHeight());
            return *editor;
        }

        // Gives the component keyboard focus once its window is on screen; false when the
        // window system did not allow it within two seconds.
        bool focus (juce::Component& component)
        {
            return TestSupport::pumpUntil ([&]
            {
                component.grabKeyboardFocus();
                return component.hasKeyboardFocus (false);
            }, 2000);
        }

        //==============================================================================
        // Mouse input. Positions are in the target's coordinates; keys holds the keyboard
        // modifiers (shift, ctrl, alt) held during the event.
        void move (juce::Component& target, juce::Point<float> position, juce::ModifierKeys keys = {})
        {
            send (target, position, keys.withoutMouseButtons());
        }

        void press (juce::Component& target, juce::Point<float> position, juce::ModifierKeys keys = {},
                    juce::ModifierKeys::Flags button = juce::ModifierKeys::leftButtonModifier)
        {
            startSeparateClick();
            move (target, position, keys);
            heldButton = button;
            send (target, position, keys.withoutMouseButtons().withFlags (button));
        }

        void dragTo (juce::Component& target, juce::Point<float> position, juce::ModifierKeys keys = {})
        {
            send (target, position, keys.withoutMouseButtons().withFlags (heldButton));
        }

        void release (juce::ModifierKeys keys = {})
        {
            if (auto* peer = lastTarget != nullptr ? lastTarget->getPeer() : nullptr)
                sendToPeer (*peer, lastPeerPosition, keys.withoutMouseButtons());
        }

        void click (juce::Component& target, juce::Point<float> position, juce::ModifierKeys keys = {},
                    juce::ModifierKeys::Flags button = juce::ModifierKeys::leftButtonModifier)
        {
            press (target, position, keys, button);
            release (keys);
        }

        void rightClick (juce::Component& target, juce::Point<float> position)
        {
            click (target, position, {}, juce::ModifierKeys::rightButtonModifier);
        }

        void doubleClick (juce::Component& target, juce::Point<float> position, juce::ModifierKeys keys = {})
        {
            click (target, position, keys);
            heldButton = juce::ModifierKeys::leftButtonModifier;
            send (target, position, keys.withoutMouseButtons().withFlags (heldButton));
            release (keys);
        }

        void wheel (juce::Component& target, juce::Point<float> position, float deltaY, juce::ModifierKeys keys = {})
        {
            auto* peer = target.getPeer();

            if (peer == nullptr)
            {
                ADD_FAILURE() << "wheel: the target is not on the desktop";
                return;
            }

            juce::MouseWheelDetails details;
            details.deltaX = 0.0f;
            details.deltaY = deltaY;
            details.isReversed = false;
            details.isSmooth = false;
            details.isInertial = false;

            juce::ModifierKeys::currentModifiers = keys.withoutMouseButtons();
            peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse,
                                    peerPosition (*peer, target, position), nextEventTime(), details);
        }

        //==============================================================================
        // A key press delivered to the focused component of the target's window (or to
        // the window's own component when nothing there has focus).
        bool keyPress (juce::Component& within, const juce::KeyPress& key)
        {
            auto* peer = within.getPeer();

            if (peer == nullptr)
            {
                ADD_FAILURE() << "keyPress: the component is not on the desktop";
                return false;
            }

            juce::ModifierKeys::currentModifiers = key.getModifiers();
            const auto used = peer->handleKeyPress (key);
            juce::ModifierKeys::currentModifiers = {};
            return used;
        }

        // The source of the mouse calls. JUCE's Component::isMouseOver (and so a Button's
        // state while dragged) reads the real pointer for a mouse, which stays parked away
        // from the windows; a pen's events carry their own position.
        juce::MouseInputSource::InputSourceType inputType = juce::MouseInputSource::InputSourceType::mouse;

        // Runs the message loop (timers, async updates) for the given time.
        static void pump (int milliseconds)         { TestSupport::pumpMessages (milliseconds); }

        ProcessorHarness& host()                    { return audio; }
        juce::AudioProcessorEditor* getEditor()     { return editor.get(); }
        TopazLookAndFeel& getLookAndFeel()        { return lookAndFeel; }

    private:
        struct WrapperTypeSetter
        {
            explicit WrapperTypeSetter (juce::AudioProcessor::WrapperType type)
            {
                juce::AudioProcessor::setTypeOfNextNewPlugin (type);
            }
        };

        static juce::Point<float> peerPosition (juce::ComponentPeer& peer, juce::Component& target, juce::Point<float> position)
        {
            return peer.getComponent().getLocalPoint (&target, position);
        }

        void send (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods)
        {
            auto* peer = target.getPeer();

            if (peer == nullptr)
            {
                ADD_FAILURE() << "mouse event: the target is not on the desktop";
                return;
            }

            lastTarget = &target;
            sendToPeer (*peer, peerPosition (*peer, target, position), mods);
        }

        void sendToPeer (juce::ComponentPeer& peer, juce::Point<float> positionInPeer, juce::ModifierKeys mods)
        {
            lastPeerPosition = positionInPeer;
            juce::ModifierKeys::currentModifiers = mods;
            peer.handleMouseEvent (inputType, positionInPeer, mods,
                                   juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                   nextEventTime());

            if (! mods.isAnyMouseButtonDown())
                juce::ModifierKeys::currentModifiers = {};
        }

        // JUCE reads the real pointer for hover checks and its deferred mouse moves; keep it
        // in the far corner of the screen, away from every mounted window.
        static void parkRealPointer()
        {
            if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
                juce::Desktop::setMousePosition (display->totalArea.getBottomRight() - juce::Point<int> (1, 1));
        }

        WrapperTypeSetter wrapperSetter;
        ProcessorHarness audio;
        TopazLookAndFeel lookAndFeel;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::vector<juce::Component::SafePointer<juce::Component>> mounted;
        juce::Component::SafePointer<juce::Component> lastTarget;
        juce::Point<float> lastPeerPosition;
        juce::ModifierKeys::Flags heldButton = juce::ModifierKeys::leftButtonModifier;
    };
}
