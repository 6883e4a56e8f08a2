# Data: pugixml for XML documents (the remote ad configuration).
find_package(pugixml REQUIRED)
target_link_libraries(velstrand_platform PUBLIC pugixml::pugixml)
