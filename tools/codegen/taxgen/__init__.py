"""Generator of the data-access C++ code from the schema catalogue."""
