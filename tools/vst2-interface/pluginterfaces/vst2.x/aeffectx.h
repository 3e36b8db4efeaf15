// Our own VST 2.4 interface layer: the extended interface, from Debian's fst headers.
#pragma once
#include <pluginterfaces/fst/aeffectx.h>
