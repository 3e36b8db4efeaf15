/*
 * Turns the rows of a tab-separated manifest into icon outlines and their stored bytes.
 * readManifest yields recipes, convert makes the path for one of them, either from an SVG file or
 * from a glyph drawn by the helpers here, and serialise writes that path out. Failures are
 * reported through the error string, which is set on a problem but not cleared on success, so a
 * caller that tests it must pass it in empty. The drawn glyphs use design boxes of different sizes
 * and origins, so only their proportions are comparable.
 */
#include "KitIconConverter.h"

#include "gui/kit/KitTypefaces.h"

namespace
{
    /** A chevron pointing right as a polyline with round caps and joints, 0.45 thick. */
    juce::Path thickChevron (bool pointsLeft)
    {
        juce::Path line;
        line.startNewSubPath (0.0f, 0.0f);
        line.lineTo (1.0f, 1.0f);
        line.lineTo (0.0f, 2.0f);

        juce::Path stroked;
        // Stroking turns the open centre line into a closed outline, so the stored icon can be
        // filled like the others. The outline reaches 0.225 beyond the line on each side.
        juce::PathStrokeType (0.45f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (stroked, line);

        // Mirroring about x = 0 moves the shape to negative x; it is not shifted back, so users
        // must place it by its bounds.
        if (pointsLeft)
            stroked.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f));

        return stroked;
    }

    /** A solid chevron with sharp corners pointing right. */
    juce::Path plainChevron (bool pointsLeft)
    {
        juce::Path p;
        // Both arms are 0.5 wide measured horizontally: the tip is at x = 1.5 and the notch behind
        // it at x = 1.
        p.startNewSubPath (0.0f, 0.0f);
        p.lineTo (0.5f, 0.0f);
        p.lineTo (1.5f, 1.0f);
        p.lineTo (0.5f, 2.0f);
        p.lineTo (0.0f, 2.0f);
        p.lineTo (1.0f, 1.0f);
        p.closeSubPath();

        if (pointsLeft)
            p.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f));

        return p;
    }

    /** Horizontal bars of the given thickness, evenly spread over a 1 x 1 box. */
    juce::Path bars (int count, float thickness)
    {
        juce::Path p;
        // The space left by the bars is split between them, so the last one ends at 1: three bars
        // of 0.12 leave gaps of 0.32 and start at 0, 0.44 and 0.88. The count must be at least 2,
        // because it is divided by count - 1.
        const auto gap = (1.0f - thickness * (float) count) / (float) (count - 1);

        for (int i = 0; i < count; ++i)
            p.addRectangle (0.0f, (float) i * (thickness + gap), 1.0f, thickness);

        return p;
    }

    /** The four-way move arrow in its 1792 x 1792 design box: the right arm as given, each next
        arm a quarter turn clockwise about the centre. */
    juce::Path moveGlyph()
    {
        // An 'L' step is a line to (x1, y1) and ignores the second point; a 'Q' step is a
        // quadratic curve with control point (x1, y1) and end point (x2, y2).
        struct Step { char kind; float x1, y1, x2, y2; };
        const Step rightArm[] = {
            { 'L', 1408, 768, 0, 0 },     { 'L', 1408, 640, 0, 0 },     { 'Q', 1408, 614, 1427, 595 },
            { 'Q', 1446, 576, 1472, 576 }, { 'Q', 1498, 576, 1517, 595 }, { 'L', 1773, 851, 0, 0 },
            { 'Q', 1792, 870, 1792, 896 }, { 'Q', 1792, 922, 1773, 941 }, { 'L', 1517, 1197, 0, 0 },
            { 'Q', 1498, 1216, 1472, 1216 }, { 'Q', 1446, 1216, 1427, 1197 }, { 'Q', 1408, 1178, 1408, 1152 },
            { 'L', 1408, 1024, 0, 0 },    { 'L', 1024, 1024, 0, 0 },
        };

        const auto turn = [] (juce::Point<float> p, int quarters)
        {
            // With y pointing down, (x, y) -> (1792 - y, x) is a clockwise quarter turn about
            // (896, 896).
            for (int i = 0; i < quarters; ++i)
                p = { 1792.0f - p.y, p.x };
            return p;
        };

        juce::Path p;
        // The start point turned once is (1024, 1024), which is also where the right arm ends.
        // Each arm therefore finishes where the next begins, and the fourth returns to this point,
        // so the four join into one contour.
        p.startNewSubPath (1024.0f, 768.0f);

        for (int arm = 0; arm < 4; ++arm)
        {
            for (const auto& s : rightArm)
            {
                const auto a = turn ({ s.x1, s.y1 }, arm);

                if (s.kind == 'L')
                    p.lineTo (a);
                else
                    p.quadraticTo (a, turn ({ s.x2, s.y2 }, arm));
            }
        }

        p.closeSubPath();
        return p;
    }

    /** The multiplication cross with a superscript "2" in Asap Bold beside its top right corner. */
    juce::Path timesSquared (juce::Path cross)
    {
        // The digit is placed by its drawn bounds instead of its baseline, so font metrics don't
        // shift it. For a cross filling 100 x 100 from the origin, the "2" has its left edge at
        // 108 and its top at -12.
        const auto box = cross.getBounds();
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (juce::Font (KitTypefaces::get().asapBold).withHeight (box.getHeight() * 0.6f), "2", 0.0f, 0.0f);

        juce::Path two;
        glyphs.createPath (two);
        const auto twoBox = two.getBounds();
        two.applyTransform (juce::AffineTransform::translation (box.getRight() + box.getWidth() * 0.08f - twoBox.getX(),
                                                                box.getY() - box.getHeight() * 0.12f - twoBox.getY()));
        cross.addPath (two);
        return cross;
    }

    // An unknown kind gives an empty path, which convert reports as an error.
    juce::Path drawnGlyph (const juce::String& kind)
    {
        if (kind == "thick-chevron-left")   return thickChevron (true);
        if (kind == "thick-chevron-right")  return thickChevron (false);
        if (kind == "plain-chevron-left")   return plainChevron (true);
        if (kind == "plain-chevron-right")  return plainChevron (false);
        if (kind == "menu-bars-thin")       return bars (3, 0.12f);
        if (kind == "menu-bars-bold")       return bars (3, 0.24f);
        if (kind == "two-bars")             return bars (2, 0.3f);
        if (kind == "move")                 return moveGlyph();
        return {};
    }

    // Sets error and returns an empty path when the file cannot be parsed as XML or holds no
    // drawable. The word "evenodd" anywhere in the file switches the whole icon to even-odd
    // filling, since the outline is a single path with one rule.
    juce::Path svgOutline (const juce::File& file, juce::String& error)
    {
        const auto xml = juce::XmlDocument::parse (file);

        if (xml == nullptr)
        {
            error = "cannot read " + file.getFullPathName();
            return {};
        }

        const auto drawable = juce::Drawable::createFromSVG (*xml);

        if (drawable == nullptr)
        {
            error = "not an SVG: " + file.getFullPathName();
            return {};
        }

        auto path = drawable->getOutlineAsPath();
        // The outline of a composite drops its children's fill rule; the icons that cut holes by
        // even-odd filling say so in the file.
        path.setUsingNonZeroWinding (! file.loadFileAsString().contains ("evenodd"));
        return path;
    }
}

juce::Array<KitIconConverter::Recipe> KitIconConverter::readManifest (const juce::File& manifest, juce::String& error)
{
    juce::Array<Recipe> recipes;
    juce::StringArray lines;
    lines.addLines (manifest.loadFileAsString());

    for (const auto& line : lines)
    {
        // Only a '#' in the first column marks a comment; an indented one is read as a row.
        if (line.trim().isEmpty() || line.startsWithChar ('#'))
            continue;

        // Empty cells between tabs are kept, so a column left blank still counts towards the five.
        const auto cells = juce::StringArray::fromTokens (line, "\t", {});

        // One row with too few or too many cells rejects the whole manifest, including the rows
        // already gathered.
        if (cells.size() != 5)
        {
            error = "bad manifest row: " + line;
            return {};
        }

        recipes.add ({ cells[0], cells[1], cells[2], cells[3], cells[4] });
    }

    // A file that cannot be read loads as empty text, so it ends up here too.
    if (recipes.isEmpty())
        error = "empty manifest: " + manifest.getFullPathName();

    return recipes;
}

juce::Path KitIconConverter::convert (const Recipe& recipe, const juce::File& svgFolder, juce::String& error)
{
    // A "-" in the file column selects a drawn glyph, and the transform column then holds the
    // glyph's name instead of a transform.
    if (recipe.file == "-")
    {
        auto path = drawnGlyph (recipe.transform);

        if (path.isEmpty())
            error = "unknown drawn glyph " + recipe.transform;

        return path;
    }

    auto path = svgOutline (svgFolder.getChildFile (recipe.file), error);

    // An unknown transform sets error yet still returns the unchanged outline, so callers must
    // check error and not just whether the path is empty.
    if (recipe.transform == "mirror")
        path.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f));
    else if (recipe.transform == "squared")
        path = timesSquared (path);
    else if (recipe.transform != "none")
        error = "unknown transform " + recipe.transform;

    return path;
}

juce::MemoryBlock KitIconConverter::serialise (const juce::Path& path)
{
    juce::MemoryOutputStream out;
    path.writePathToStream (out);
    return out.getMemoryBlock();
}
