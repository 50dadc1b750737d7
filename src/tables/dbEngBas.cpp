/*
 * Each engine constructed raises openConnections by one, and each one destroyed lowers it again.
 */
#include "tables/dbEngBas.h"

uint16_t openConnections = 0;

databaseEngine::databaseEngine() {
    ++openConnections;
}

databaseEngine::~databaseEngine() {
    --openConnections;
}
