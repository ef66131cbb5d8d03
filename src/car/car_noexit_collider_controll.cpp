#include "car/car_noexit_collider_controll.h"
