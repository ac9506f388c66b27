// GoogleTest main for the desktop programs' tests. Each test process gets a
// private HOME, configuration, runtime and temporary folder, so settings files,
// documents folders and temporary folders never touch the user's files or
// another test's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

bool make_private_dir(const std::string &path)
{
    return ::mkdir(path.c_str(), 0700) == 0;
}

}  // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (at build time) needs neither a sandbox nor a display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    const char *tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorvin-gui-test-XXXXXX";
    if (!::mkdtemp(tmpl.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::string root = tmpl;
    const std::string home = root + "/home", config = root + "/config",
                      runtime = root + "/runtime", temp = root + "/tmp";
    for (const std::string &dir : {home, config, runtime, temp})
        if (!make_private_dir(dir)) {
            std::perror(dir.c_str());
            return 2;
        }
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("TMPDIR", temp.c_str(), 1);

    int rc;
    {
        QApplication app(argc, argv);
        rc = RUN_ALL_TESTS();
    }
    QDir(QString::fromStdString(root)).removeRecursively();
    return rc;
}
