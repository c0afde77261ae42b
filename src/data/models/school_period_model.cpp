/*
 * Compiles the shared calendar conversions for school periods, in this one place.
 */
#include "data/models/school_period_model.h"

template struct SchoolCalendarFields<SchoolPeriodModel>;
