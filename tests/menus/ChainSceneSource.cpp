// The chain scene builder of the level-chain tests, compiled into this executable too: the
// menu scenarios continue after wins in the same scene.
#include "flow/ChainScene.cpp"  // NOLINT(bugprone-suspicious-include)
