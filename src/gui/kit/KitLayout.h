#pragma once

namespace kit
{
    /** The panels' layouts cut a proportion of a size towards zero, never round it. */
    inline int trunc (float x) noexcept { return (int) x; }
}
