// SPDX-License-Identifier: GPL-3.0-or-later
// The program that makes a precompiled header for a group of tests
// (cmake/Precompiled.cmake); it is never run.
int main() {
    return 0;
}
