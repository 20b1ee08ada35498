/*
 * Reports failures, and at tear-down each log problem, through ADD_FAILURE, which lets the test
 * run on.
 */
#include "World.h"

#include <gtest/gtest.h>

namespace ovelka::test {

World::~World() {
    if (options().strictLog)
        for (const std::string& problem : LogProblems()) ADD_FAILURE() << problem;
}

void World::Fail(const std::string& what) { ADD_FAILURE() << what; }

}  // namespace ovelka::test
