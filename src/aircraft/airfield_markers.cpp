#include "aircraft/airfield_markers.h"
namespace avilo { AirfieldMarker airfield_markers[marker_count]{}; void update_marker_sizes() {} }
