#pragma once

#include "widgets/shimmer_loading.h"

// The exam list's placeholder while the exams load, the same as the class list's.
using ExamShimerLoading = ShimmerLoading;
