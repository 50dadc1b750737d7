/*
 * Projection state read by calcPoint; the sines and cosines stay 0 until CalcAxisDeg.
 */
#include "objects3d/hdr3d.h"

const point3d zeroPoint{0, 0, 0};
int16_t xAxis = 45;
int16_t yAxis = 45;
Real cosine_x = 0;
Real sine_x = 0;
Real cosine_y = 0;
Real sine_y = 0;
uint16_t MaxX = 0;
uint16_t MaxY = 0;
bool perspective = false;
