#pragma once

#include "presets/PresetTypes.h"

#include <gtest/gtest.h>

// Compares two records of the current sound field by field, so a failure names the field.
inline void expectSameRecord (const PresetInfo& actual, const PresetInfo& expected)
{
    EXPECT_EQ (actual.name, expected.name);
    EXPECT_EQ (actual.category, expected.category);
    EXPECT_EQ (actual.author, expected.author);
    EXPECT_EQ (actual.file, expected.file);
    EXPECT_EQ (actual.factoryIndex, expected.factoryIndex);
    EXPECT_EQ (actual.isRandom, expected.isRandom);
    EXPECT_EQ (actual.forcedModified, expected.forcedModified);
}
