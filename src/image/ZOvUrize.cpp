#include "image/ZOvUrize.h"
