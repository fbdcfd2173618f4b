#pragma once

#include <jni.h>

#include <string>

#include <gtest/gtest.h>

// The one Java VM of a test run (a process can create only one): started before the first test with the
// stand-in classes on its class path, their natives bound to the game's exported functions, and kept to the
// end of the process. It checks every JNI call (-Xcheck:jni) and keeps what it prints. Tests hand it to the
// bridge themselves.
class JavaVmEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    // Null until SetUp has run.
    static JavaVM* Vm();
    // What the VM printed since the last call (its JNI checks' warnings among it); also shown on stderr.
    static std::string TakeOutput();

private:
    static bool Start();
    static bool BindNatives(JNIEnv* env);
};
