/*
 * Checks the texts that parameter values are shown as and the parser that turns typed text back
 * into values. Fixed tables cover the formatters and the parser on their own; the last test sends
 * the float parameters of a real processor through both, from value to text to value to text.
 * Shown texts are rounded, so a returning value need only be close, but its text must come out the
 * same.
 */
#include "engine/processor/ValueText.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
    using Formatter = juce::String (*) (float, int);

    struct TextCase
    {
        Formatter format;
        float value;
        const char* text;
    };

    // The unit is picked before rounding, so 0.9996 s still shows in milliseconds, as 1000 ms.
    // Signs differ by unit: 0.4 ct rounds to 0 ct and loses its sign, while 0.01 st becomes +0.0
    // st and keeps it.
    const TextCase textCases[] = {
        { formatTime, 0.004f, "4 ms" },          { formatTime, 0.6f, "600 ms" },
        { formatTime, 0.9996f, "1000 ms" },      { formatTime, 1.0f, "1.00 s" },
        { formatTime, 8.0f, "8.00 s" },          { formatTime, 0.0005f, "0 ms" },
        { formatPercent, 0.8f, "80%" },          { formatPercent, 0.125f, "12%" },
        { formatPercent, 0.0f, "0%" },           { formatPercent, 0.95f, "95%" },
        { formatSignedPercent, 0.35f, "+35%" },  { formatSignedPercent, -0.2f, "-20%" },
        { formatSignedPercent, 0.0f, "0%" },     { formatSignedPercent, 0.004f, "0%" },
        { formatFrequency, 3500.0f, "3.50 kHz" },{ formatFrequency, 1000.0f, "1.00 kHz" },
        { formatFrequency, 250.0f, "250 Hz" },   { formatFrequency, 4.5f, "4.50 Hz" },
        { formatFrequency, 0.05f, "0.05 Hz" },   { formatFrequency, 10.0f, "10 Hz" },
        { formatFrequency, 123.456f, "123.456 Hz" }, { formatFrequency, 20.0f, "20 Hz" },
        { formatCents, 7.0f, "+7 ct" },          { formatCents, -1200.0f, "-1200 ct" },
        { formatCents, 0.4f, "0 ct" },
        { formatSemitones, 0.06f, "+0.1 st" },   { formatSemitones, -12.0f, "-12.0 st" },
        { formatSemitones, 0.0f, "0.0 st" },     { formatSemitones, 0.01f, "+0.0 st" },
    };
}

TEST (ValueText, FormatsEveryUnit)
{
    // The second argument, JUCE's maximum text length, is 2 here although texts such as "3.50 kHz"
    // are longer: the formatters must not cut to it.
    for (const auto& c : textCases)
        EXPECT_EQ (c.format (c.value, 2), c.text) << "value " << c.value;
}

TEST (ValueText, ParsesItsOwnTextsAndBareNumbers)
{
    struct ParseCase { const char* text; float value; };
    const ParseCase cases[] = {
        { "600 ms", 0.6f }, { "1.00 s", 1.0f }, { "3.50 kHz", 3500.0f }, { "250 Hz", 250.0f },
        { "4.50 Hz", 4.5f }, { "80%", 0.8f }, { "+35%", 0.35f }, { "-20%", -0.2f },
        { "+7 ct", 7.0f }, { "-1200 ct", -1200.0f }, { "+0.1 st", 0.1f }, { "-12.0 st", -12.0f },
        { "0.25", 0.25f }, { "3500", 3500.0f }, { "  2 kHz ", 2000.0f }, { "12 MS", 0.012f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (parseValueText (c.text), c.value, 1e-5f) << c.text;

    // Text that gives no finite float reads as 0. 1e39 is a proper number but exceeds the float
    // maximum of about 3.4e38.
    for (auto* junk : { "nan", "-inf", "1e39 Hz", "inf %" })
        EXPECT_EQ (parseValueText (junk), 0.0f) << junk;
}

TEST (ValueText, TypedTextsGiveExactlyTheValueTheyShow)
{
    // Among them the default texts: typing one back into a host must restore the default.
    struct ExactCase { const char* text; float value; };
    const ExactCase cases[] = {
        { "80%", 0.8f }, { "60%", 0.6f }, { "30%", 0.3f }, { "40%", 0.4f }, { "20%", 0.2f },
        { "97%", 0.97f }, { "-20%", -0.2f }, { "+35%", 0.35f }, { "-97%", -0.97f },
        { "350 ms", 0.35f }, { "320 ms", 0.32f }, { "450 ms", 0.45f }, { "480 ms", 0.48f },
        { "600 ms", 0.6f }, { "4 ms", 0.004f }, { "3.50 kHz", 3500.0f }, { "4.50 Hz", 4.5f },
        { "0.05 Hz", 0.05f }, { "+7 ct", 7.0f }, { "-0.1 st", -0.1f },
    };

    // A parser that ends one float step beside 0.97f would pass the 1e-5 tolerance of the test
    // above but fail here.
    for (const auto& c : cases)
        EXPECT_EQ (parseValueText (c.text), c.value) << c.text;
}

TEST (ValueText, EveryFloatParameterReadsBackTheTextItShows)
{
    TopazWrenProcessor processor;

    for (auto* param : processor.getParameters())
    {
        auto* p = dynamic_cast<juce::AudioParameterFloat*> (param);

        if (p == nullptr)
            continue;

        // AudioParameterFloat makes its getText and getValueForText overrides private; through the
        // base class they are public. Both work with normalised values, hence the conversions
        // around them.
        auto* asHostSees = static_cast<juce::AudioProcessorParameter*> (p);

        for (auto normalised : { 0.0f, 0.13f, 0.5f, 0.77f, 1.0f })
        {
            const auto text = asHostSees->getText (normalised, 100);
            const auto shown = p->convertFrom0to1 (normalised);
            const auto readBack = p->convertFrom0to1 (asHostSees->getValueForText (text));

            // The text is rounded, so the value read back is the value the text shows.
            EXPECT_EQ (asHostSees->getText (p->convertTo0to1 (readBack), 100), text) << p->getParameterID();
            // On a 0 to 1 range the second term allows 0.006, a little more than the 0.005 that
            // rounding to whole percent can take away.
            EXPECT_NEAR (readBack, shown, std::abs (shown) * 0.01f + 0.006f * (p->range.end - p->range.start))
                << p->getParameterID() << " " << text;
        }
    }
}
