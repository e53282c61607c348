# Copies the data directories that exist in the source tree into the runnable
# tree. Run with -DSOURCE=<dir> -DTREE=<dir> -DDIRS=<names>.
foreach(dir IN LISTS DIRS)
    if(IS_DIRECTORY "${SOURCE}/${dir}")
        file(COPY "${SOURCE}/${dir}" DESTINATION "${TREE}")
    endif()
endforeach()
