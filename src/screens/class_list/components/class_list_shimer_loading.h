#pragma once

#include "widgets/shimmer_loading.h"

// The class list's placeholder while the classes load; the exam list shows the same one.
using ClassListShimmerLoading = ShimmerLoading;
