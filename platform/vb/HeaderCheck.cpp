#include "platform/vb/Vb.h"
