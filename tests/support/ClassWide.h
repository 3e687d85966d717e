#pragma once
// Class-wide values (the statics registered for dumps, StaticValues.h) survive from one test
// to the next in the same executable. Every test executable linked with tests/support starts
// each test with all of them as they were before the first test ran (a test event listener
// registers every component class once, takes the values, and puts them back before each
// test), so no fixture resets them by hand.
namespace support {

/// Puts every registered class-wide value back as it was before the first test (done before
/// every test already; for a test that needs a fresh start halfway).
void ResetClassWideValues();

}  // namespace support
