// A VST3 host of the tests' own: see Vst3Host.h.
