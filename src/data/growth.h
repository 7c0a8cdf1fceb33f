#pragma once
// Growth arithmetic shared by every table that grows a value level by level.

// A growth factor authored as a decimal (1.05) as a whole percentage: multiplied by 100 in single
// precision and cut toward zero. 1.05 gives 104, because 1.05 in binary lies just below 1.05;
// 1.1 gives 110 and 1.2 gives 120.
int GrowthPercent(float factor);

// The per-level step of a cumulative multiplier, (1 + percent / 100), in single precision. Every
// multiplier walk uses this one expression so that repeated walks give identical floats.
float PercentStep(float percent);
