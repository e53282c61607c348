// The plug-in verification text that hosts of the first plug-in generation
// read before they load a library: the toolkit's version, the debug flag and
// the build key, one per line.
#include <QtGlobal>

#define NETINFO_STR2(x) #x
#define NETINFO_STR(x) NETINFO_STR2(x)

extern "C" Q_DECL_EXPORT const char* qt_plugin_query_verification_data()
{
    static const char verification[] =
        "pattern=QT_PLUGIN_VERIFICATION_DATA\n"
        "version=" QT_VERSION_STR "\n"
#ifdef QT_NO_DEBUG
        "debug=false\n"
#else
        "debug=true\n"
#endif
        "buildkey=" NETINFO_BUILD_KEY;
    return verification;
}
