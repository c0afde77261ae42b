/*
 * Compiles the shared calendar conversions for school years, in this one place.
 */
#include "data/models/school_year_model.h"

template struct SchoolCalendarFields<SchoolYearModel>;
