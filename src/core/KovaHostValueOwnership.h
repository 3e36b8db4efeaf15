#pragma once

/** A processor that says whether a parameter holds a value the host set itself.

    A format's wrapper keeps a value the plug-in reported on a thread the host does not know until
    the host's next call, and a set of the host's ends what waits of its parameter. But the
    plug-in reads the value it reports a moment before the wrapper keeps it: a host's set of the
    parameter in between ends nothing, and the older value would follow the host's own. So the
    wrapper asks through this, as it tells the host, and keeps to itself a value of a parameter
    that holds the host's set by then. Plain C++, so that a wrapper may include it without the
    processor's headers. */
struct KovaHostValueOwnership
{
    virtual ~KovaHostValueOwnership() = default;

    /** True when parameter index (the host's index) holds a value the host or a control of the
        window set, rather than one of the plug-in's own. Neither allocates nor locks. [any thread] */
    virtual bool holdsHostsOwnValue (int index) const noexcept = 0;
};
