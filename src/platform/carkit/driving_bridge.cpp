#include "platform/carkit/driving_bridge.h"
