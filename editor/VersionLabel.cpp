/*
 * Joins the product's version and edition into one display string.
 */
#include "editor/VersionLabel.h"

#include "product/ProductIdentity.h"

juce::String makeVersionLabel()
{
    return "v" + juce::String (ProductIdentity::version) + " " + ProductIdentity::edition;
}
